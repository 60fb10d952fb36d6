/*
 * Wraps CheckAgainstFile as gtest assertions, with the reference form looking its picture up in
 * the source tree.
 */
#include "images.h"

#include "files.h"

namespace testkit {

::testing::AssertionResult MatchesReference(const Image &image, const std::wstring &name,
                                            const std::vector<Region> &regions)
{
    return MatchesImageFile(image, SourceFile(L"tests/reference/" + name + L".png"), name, regions);
}

::testing::AssertionResult MatchesImageFile(const Image &image, const std::wstring &path, const std::wstring &name,
                                            const std::vector<Region> &regions)
{
    ReferenceCheck check = CheckAgainstFile(image, path, name, regions);
    // The check's message is streamed on success as well as failure, so it shows in either case.
    return (check.matches ? ::testing::AssertionSuccess() : ::testing::AssertionFailure()) << check.message;
}

}  // namespace testkit
