/*
 * Walks the authored list once at creation and tells two gaps apart: an empty entry is logged with
 * its index, counted from 0, while an object without an IInitializable is passed over.
 */
#include "EntryPoint.h"

#include "Interfaces/IInitializable.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

void EntryPoint::OnCreate() {
    for (std::size_t i = 0; i < _Initializables.size(); ++i) {
        engine::GameObject* object = _Initializables[i].Get();
        if (!object) {
            GetEngine().GetLog().Warning(engine::Format("EntryPoint: entry {0} names no object; skipped", i));
            continue;
        }
        if (IInitializable* initializable = object->GetComponent<IInitializable>()) initializable->Init();
    }
}
