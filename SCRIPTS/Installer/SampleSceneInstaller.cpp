/*
 * Hands all binding to BindServiceFields, so a new service needs no line here.
 */
#include "Installer/SampleSceneInstaller.h"

SampleSceneInstaller::SampleSceneInstaller() = default;

void SampleSceneInstaller::InstallBindings(engine::Container& container) { BindServiceFields(container); }
