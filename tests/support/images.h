// Pictures as tests see them (pictures.h) and the assertions comparing them
// with reviewed reference images.
#pragma once
#include "pictures.h"

#include <gtest/gtest.h>

namespace testkit {

// Compares `image` with tests/reference/<name>.png, as Differences does (the
// same artifacts), and names the regions that changed. With
// KAVO_UPDATE_REFERENCES=1 in the environment it writes the reference instead.
::testing::AssertionResult MatchesReference(const Image &image, const std::wstring &name,
                                            const std::vector<Region> &regions = {});
// The same against a reviewed picture anywhere (`path`); `name` names the artifacts.
::testing::AssertionResult MatchesImageFile(const Image &image, const std::wstring &path, const std::wstring &name,
                                            const std::vector<Region> &regions = {});

}  // namespace testkit
