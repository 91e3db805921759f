#pragma once

#include <memory>

#include "platform/application.h"

// Defined by the app: the one Application the launcher runs.
std::unique_ptr<platform::Application> createApplication();
