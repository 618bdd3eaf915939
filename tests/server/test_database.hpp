#pragma once

#include <filesystem>
#include <string>

namespace Velmora::Server::Testing {

// The database a test's server runs on. With VELMORA_TEST_POSTGRES_DIR set (the folder of a
// PostgreSQL that scripts/postgres.sh started; DIR.missing when it is not installed), a fresh
// PostgreSQL database dropped at the end; otherwise a SQLite file in the test's folder.
class TestDatabase {
  public:
    explicit TestDatabase(const std::filesystem::path& folder);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The --db value: a file or a postgresql:// address.
    const std::string& Address() const { return address_; }
    static bool OnPostgres();
    // PostgreSQL was asked for on a machine without it: every test is then skipped.
    static bool PostgresMissing();

  private:
    std::string address_;
    std::string name_;
};

}  // namespace Velmora::Server::Testing
