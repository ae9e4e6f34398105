#pragma once
// A field of an installer that holds one scene service, the single instance bound under T.
// Each field signs itself on with its installer as it is constructed, so that the installer's
// BindServiceFields binds the fields in declaration order: declaring the field is all a new
// service needs.
//
//   class RunInstaller : public engine::Installer {
//   public:
//       RunInstaller();  // defined where the services' classes are complete
//       engine::ServiceField<GameManager> _GameManager{this};
//       void InstallBindings(engine::Container& c) override { BindServiceFields(c); }
//   };
//
// It reads and is assigned like the weak handle it is; it cannot be copied, since it belongs
// to its installer.

#include "engine/container/Container.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class ServiceField : public Ref<T> {
public:
    explicit ServiceField(Installer* owner) {
        owner->_serviceFields.emplace_back([this](Container& container) { container.Bind<T>(this->Get()); });
    }
    ServiceField(const ServiceField&) = delete;
    ServiceField& operator=(const ServiceField&) = delete;

    ServiceField& operator=(const Ref<T>& service) {
        Ref<T>::operator=(service);
        return *this;
    }
};

}  // namespace engine
