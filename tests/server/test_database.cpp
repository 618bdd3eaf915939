#include "tests/server/test_database.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <stdexcept>

#ifdef VELMORA_WITH_POSTGRES
#include <pqxx/pqxx>
#endif

namespace Velmora::Server::Testing {
namespace {

// The folder of the PostgreSQL that scripts/postgres.sh started for the run.
std::string PostgresFolder() {
    const char* folder = std::getenv("VELMORA_TEST_POSTGRES_DIR");
    return folder ? folder : "";
}

std::string AdminAddress() {
    if (PostgresFolder().empty()) return "";
    return "postgresql://velmora@/postgres?host=" + PostgresFolder() + "/socket&port=5432";
}

// The same server, another database: the name goes before the query ("?host=...").
std::string WithDatabase(const std::string& admin, const std::string& name) {
    size_t query = admin.find('?');
    std::string base = admin.substr(0, query);
    size_t slash = base.rfind('/');
    std::string rest = query == std::string::npos ? "" : admin.substr(query);
    return base.substr(0, slash + 1) + name + rest;
}

void RunOnServer(const std::string& statement) {
#ifdef VELMORA_WITH_POSTGRES
    pqxx::connection connection(AdminAddress());
    pqxx::nontransaction work(connection);
    work.exec(statement);
#else
    (void)statement;
    throw std::runtime_error("this build has no PostgreSQL support");
#endif
}

// Skips every test of the program when PostgreSQL was asked for but is not installed.
class PostgresEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (TestDatabase::PostgresMissing()) GTEST_SKIP() << "PostgreSQL is not installed";
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

}  // namespace

bool TestDatabase::OnPostgres() {
    return !AdminAddress().empty();
}

bool TestDatabase::PostgresMissing() {
    return OnPostgres() && std::filesystem::exists(PostgresFolder() + ".missing");
}

TestDatabase::TestDatabase(const std::filesystem::path& folder) {
    if (!OnPostgres()) {
        address_ = (folder / "server.db").string();
        return;
    }
    static std::atomic<int> counter{0};
    std::random_device seed;
    // Generated here, never outside input: safe to place in the statement.
    name_ = "velmora_test_" + std::to_string(seed()) + "_" + std::to_string(++counter);
    RunOnServer("CREATE DATABASE " + name_);
    address_ = WithDatabase(AdminAddress(), name_);
}

TestDatabase::~TestDatabase() {
    if (name_.empty()) return;
    try {
        RunOnServer("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
    }
}

}  // namespace Velmora::Server::Testing
