#pragma once

#include "Classes/TQDate.h"
#include "tests/support/FreshStoreTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace classes_test {

constexpr std::int64_t kNow = testing_support::kStoreTestNow;

using testing_support::LogCapture;

// The maker library's saved settings as a fresh process finds them.
using SettingsTest = testing_support::FreshStoreTest;

} // namespace classes_test
