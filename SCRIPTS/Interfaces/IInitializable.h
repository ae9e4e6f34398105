#pragma once
// A scene service that is set up explicitly, in the order of the entry point's list.

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Init() = 0;
};
