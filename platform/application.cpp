/*
 * Construction registers the object as the shared one, and destruction clears that only if no
 * later object has replaced it.
 */
#include "platform/application.h"

namespace platform {

namespace {
Application* current = nullptr;
}

Application::Application() { current = this; }

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::shared() { return current; }

}  // namespace platform
