// The checks every built-in address passes: only plain web addresses and
// plain mail addresses count; anything else is no address at all.
#include "core/ProjectAddresses.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectAddressesTest, OnlyPlainWebAddressesCount)
{
    const struct
    {
        const char *text;
        const char *kept; // empty: no address
    } cases[] = {
        {"https://example.org/", "https://example.org/"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"  https://example.org/quillmere  ", "https://example.org/quillmere"},
        {"", ""},
        {"example.org", ""},
        {"ftp://example.org/", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"https:///no-host", ""},
        {"https://user:secret@example.org/", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProjectAddresses::webAddress(QString::fromLatin1(c.text)), QUrl(QString::fromLatin1(c.kept)))
            << c.text;
}

TEST(ProjectAddressesTest, OnlyPlainMailAddressesCount)
{
    const struct
    {
        const char *text;
        const char *kept;
    } cases[] = {
        {"feedback@example.org", "feedback@example.org"},
        {"first.last+quill@mail.example.org", "first.last+quill@mail.example.org"},
        {" feedback@localhost ", "feedback@localhost"},
        {"", ""},
        {"feedback", ""},
        {"a@b@example.org", ""},
        // What a mailto link would read as more than the address.
        {"feedback@example.org?cc=someone@else.org", ""},
        {"feedback@example.org&body=x", ""},
        {"feed back@example.org", ""},
        {"feedback@example.org#x", ""},
        {"mailto:feedback@example.org", ""},
        // The host's labels are never empty; both halves are plain ASCII.
        {"feedback@", ""},
        {"@example.org", ""},
        {"feedback@example..org", ""},
        {"feedback@.example.org", ""},
        {"feedback@example.org.", ""},
        {"f\xe9"
         "edback@example.org",
         ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProjectAddresses::mailAddress(QString::fromLatin1(c.text)), QString::fromLatin1(c.kept)) << c.text;
}

TEST(ProjectAddressesTest, ATestsAddressesStandInForTheBuildsUntilCleared)
{
    const ProjectAddresses built = ProjectAddresses::current();
    ProjectAddresses::setForTesting(
        ProjectAddresses{QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("a@localhost"), QUrl()});
    EXPECT_EQ(ProjectAddresses::current().updateFeedHost, QUrl(QStringLiteral("http://127.0.0.1:9")));
    EXPECT_EQ(ProjectAddresses::current().feedbackMail, QStringLiteral("a@localhost"));
    ProjectAddresses::setForTesting(std::nullopt);
    EXPECT_EQ(ProjectAddresses::current().updateFeedHost, built.updateFeedHost);
    EXPECT_EQ(ProjectAddresses::current().feedbackMail, built.feedbackMail);
    EXPECT_EQ(ProjectAddresses::current().webPage, built.webPage);
}

} // namespace
