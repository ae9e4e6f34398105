#pragma once
// A held artifact: its definition and how often it was taken. Artifacts change no stat.

class ArtifactSO;
class PlayerStats;

class ArtifactWrapper {
public:
    explicit ArtifactWrapper(const ::ArtifactSO& artifact) : _artifact(&artifact) {}

    const ::ArtifactSO* ArtifactSO() const { return _artifact; }
    void SetArtifactSO(const ::ArtifactSO* artifact) { _artifact = artifact; }
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    void LevelUp() { ++_level; }

private:
    const ::ArtifactSO* _artifact;
    int _level = 1;
};
