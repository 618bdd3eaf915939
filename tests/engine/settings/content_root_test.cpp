/*
 * Checks the order in which the content root is looked up: a folder set in code, then the content
 * variable, then the source variable, then the source folder built into the program. Each case
 * sets up its sources, reads the root once and clears everything again for the next.
 */
#include "engine/settings/content_root.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace Velmora::Engine {
namespace {

// Sets or clears an environment variable for one scope, then puts it back.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // Copied before the variable is changed, since the old pointer may not outlive that.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ContentRootTest, TheFirstSourceThatAppliesWins) {
    struct Case {
        const char* name;
        const char* override;
        const char* contentDir;
        const char* sourceDir;
        std::string expected;
    };
    // A null leaves the source out, while "" sets the variable to nothing and is passed over just
    // the same. The source folders get "/content" added, so "/opt/c" gives "/opt/c/content"; the
    // first two sources are used as they are.
    const Case cases[] = {
        {"set folder", "/opt/a", "/opt/b", "/opt/c", "/opt/a"},
        {"content variable", nullptr, "/opt/b", "/opt/c", "/opt/b"},
        {"empty content variable", nullptr, "", "/opt/c", "/opt/c/content"},
        {"source variable", nullptr, nullptr, "/opt/c", "/opt/c/content"},
        {"built-in source folder", nullptr, nullptr, nullptr,
         std::string(VELMORA_SOURCE_DIR) + "/content"},
    };
    for (const Case& c : cases) {
        ScopedVariable content("VELMORA_CONTENT_DIR", c.contentDir);
        ScopedVariable source("VELMORA_SOURCE_DIR", c.sourceDir);
        if (c.override) ContentRoot::Set(c.override);
        EXPECT_EQ(ContentRoot::Get().string(), c.expected) << c.name;
        // Without this the folder set in the first case would win in all the later ones.
        ContentRoot::Reset();
    }
}

}  // namespace
}  // namespace Velmora::Engine
