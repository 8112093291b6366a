#include "host/Error.h"
#include "projectdb/PostgresProjectDatabase.h"
#include "support/ErrorOf.h"
#include "support/ProjectFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace vorq::projectdb {
namespace {

TEST(PostgresText, PlaceholdersBecomeNumberedOutsideQuotedText) {
    EXPECT_EQ(postgres::numberedParameters("SELECT 1 WHERE a = ?2 AND b = ?1"),
              "SELECT 1 WHERE a = $2 AND b = $1");
    EXPECT_EQ(postgres::numberedParameters("VALUES (?, ?, '?', \"?x\")"),
              "VALUES ($1, $2, '?', \"?x\")");
    EXPECT_EQ(postgres::numberedParameters("?10"), "$10");
}

TEST(PostgresText, ConnectionStringsAreToldFromFilesAndShownWithoutThePassword) {
    EXPECT_TRUE(isConnectionString("postgresql://u@h:5/db"));
    EXPECT_TRUE(isConnectionString("postgres://h/db"));
    EXPECT_TRUE(isConnectionString("host=db1 dbname=sales"));
    EXPECT_FALSE(isConnectionString("project.db"));
    EXPECT_FALSE(isConnectionString("/tmp/a=b/project.db"));
    EXPECT_FALSE(isConnectionString("=x"));
    EXPECT_EQ(postgres::displayName("postgresql://ann:s3cret@db1:5433/sales?sslmode=disable"),
              "postgresql://ann@db1:5433/sales");
    EXPECT_EQ(postgres::displayName("host=db1 port=5433 user=ann password=s3cret dbname=sales"),
              "postgresql://ann@db1:5433/sales");
    // libpq quotes a string that it cannot read in its message: the password never shows.
    EXPECT_EQ(postgres::displayName("postgresql://ann:s3cret@[bad"), "postgresql://ann:***@[bad");
    EXPECT_EQ(postgres::withoutPassword("in URI: \"postgresql://ann:s3cret@[bad\"",
                                        "postgresql://ann:s3cret@[bad"),
              "in URI: \"postgresql://ann:***@[bad\"");
    EXPECT_EQ(postgres::passwordIn("host=x password = 'a b' port=1"), "a b");
    EXPECT_EQ(postgres::passwordIn("postgresql://ann@h/db"), "");
}

// The server behind the tests, skipped where none was started.
struct PostgresProject : ::testing::Test {
    void SetUp() override {
        if (testing::testServer().empty())
            GTEST_SKIP() << "PostgreSQL skipped: VORQ_TEST_PG names no test server";
    }
    static std::string openError(const std::string& conninfo, OpenMode mode = OpenMode::ReadWrite) {
        return testing::errorOf([&] { PostgresProjectDatabase db(conninfo, mode); });
    }
    static std::int64_t tableCount(const testing::ScratchSchema& schema) {
        postgres::Connection c(testing::testServer());
        return c
            .query("SELECT count(*) FROM information_schema.tables WHERE table_schema = '" +
                   schema.name() + "'")
            .value(0, 0)
            .toInt64();
    }
};

TEST_F(PostgresProject, RefusesForeignNewerAndHalfMadeSchemasWithoutChangingThem) {
    testing::ScratchSchema empty;
    EXPECT_NE(openError(empty.conninfo(), OpenMode::ReadOnly).find("holds no vorq project yet"),
              std::string::npos);
    EXPECT_EQ(tableCount(empty), 0) << "a reader creates nothing";

    testing::ScratchSchema foreign;
    postgres::Connection(foreign.conninfo()).exec("CREATE TABLE payroll (x int)");
    EXPECT_NE(openError(foreign.conninfo()).find("is not a vorq project database"),
              std::string::npos);
    EXPECT_EQ(tableCount(foreign), 1);

    testing::ScratchSchema newer;
    { PostgresProjectDatabase made(newer.conninfo(), OpenMode::CreateIfMissing); }
    postgres::Connection(newer.conninfo())
        .exec("UPDATE vorq_project SET value = '9' WHERE property = 'schema_version'");
    EXPECT_NE(openError(newer.conninfo()).find("newer vorq (schema version 9"), std::string::npos);

    testing::ScratchSchema halfMade;
    { PostgresProjectDatabase made(halfMade.conninfo(), OpenMode::CreateIfMissing); }
    postgres::Connection(halfMade.conninfo()).exec("DROP TABLE ForeignKeyColumns");
    EXPECT_NE(openError(halfMade.conninfo())
                  .find("half-made vorq project (the table "
                        "foreignkeycolumns is missing)"),
              std::string::npos);
}

TEST_F(PostgresProject, RefusedConnectionsNameTheProjectAndHideThePassword) {
    const std::string server = testing::testServer();
    const auto at = server.find("vorq-test");
    ASSERT_NE(at, std::string::npos) << "the test server's password";
    std::string wrong = server;
    wrong.replace(at, 9, "not-the-password");
    const std::string error = openError(wrong);
    EXPECT_NE(error.find("Cannot open the project database postgresql://vorq@127.0.0.1:"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("password authentication failed"), std::string::npos) << error;
    EXPECT_EQ(error.find("not-the-password"), std::string::npos) << error;

    const std::string missing = server.substr(0, server.rfind('/')) + "/no_such_database";
    EXPECT_NE(openError(missing).find("database \"no_such_database\" does not exist"),
              std::string::npos);
}

TEST_F(PostgresProject, ALostConnectionFailsTheRunAndLeavesNothingBehind) {
    testing::ProjectFixture p(testing::Engine::PostgreSQL);
    p.db->BeginTrans();
    const std::int32_t tab = p.addTable("LOST");
    p.addColumn(tab, "A");
    auto backend = p.db->prepare("SELECT pg_backend_pid()");
    backend->step();
    postgres::Connection(testing::testServer())
        .exec("SELECT pg_terminate_backend(" + backend->text(0) + ")");
    const std::string error = testing::errorOf([&] {
        p.addColumn(tab, "B");
        p.db->CommitTrans();
    });
    EXPECT_NE(error.find("The connection to the project database postgresql://"), std::string::npos)
        << "a run on a lost connection must fail: " << error;
    EXPECT_NO_THROW(p.db->Rollback());
    PostgresProjectDatabase again(p.location(), OpenMode::ReadWrite);
    auto tables = again.prepare("SELECT count(*) FROM Tables");
    tables->step();
    EXPECT_EQ(tables->integer(0), 0);
}

// Statements that answer nothing travel with the next one that reads what they change: a
// failure among them fails that one, with the server's reason, or else the commit; the run
// rolls back whole.
TEST_F(PostgresProject, AHeldStatementThatFailsFailsTheNextReaderAndTheRunRollsBack) {
    testing::ProjectFixture p(testing::Engine::PostgreSQL);
    const auto failingRun = [&](const std::function<void()>& after) {
        p.db->BeginTrans();
        const std::int32_t tab = p.addTable("HELD");
        p.addColumn(tab, "A");
        p.db->Execute("insert into IndexColumns(IndexID,ColumnID, Direction, Position) values "
                      "(1,NULL,'A',-1)");
        EXPECT_TRUE(
            p.db->OpenRecordset("select * from ForeignKeys where RefTabID = " + std::to_string(tab))
                ->Eof())
            << "a query of another table neither waits for the insert nor fails";
        const std::string error = testing::errorOf(after);
        EXPECT_NE(error.find("null value in column \"columnid\""), std::string::npos)
            << "the held insert breaks a NOT NULL column: " << error;
        p.db->Rollback();
        EXPECT_EQ(p.count("SELECT count(*) FROM Tables"), 0);
        EXPECT_EQ(p.count("SELECT count(*) FROM Columns"), 0);
    };
    failingRun([&] { p.count("SELECT count(*) FROM IndexColumns"); });
    failingRun([&] { p.db->CommitTrans(); });
    p.db->BeginTrans();
    EXPECT_NE(testing::errorOf([&] {
                  p.db->Execute("insert into Nowhere(a) values (1)");
              }).find("has no table nowhere"),
              std::string::npos);
    p.db->Rollback();
}

// A fraction into an integer column is rounded as the server rounds a literal there, also
// when the row is held back with others; a failed run leaves the connection fit for the next.
TEST_F(PostgresProject, HeldRowsRoundFractionsAndAFailedRunLeavesTheConnectionUsable) {
    testing::ProjectFixture p(testing::Engine::PostgreSQL);
    const std::int32_t tab = p.addTable("ROUNDED");
    const auto addColumn = [&](const char* name, Value position) {
        auto columns = p.db->OpenRecordset("Columns");
        columns->AddNew();
        columns->Fields("TabID") = tab;
        columns->Fields("ColumnName") = name;
        columns->Fields("Position") = position;
        columns->Update();
    };
    p.db->BeginTrans();
    addColumn("A", Value(2.5));
    addColumn("B", Value(-2.5));
    p.db->Execute("insert into IndexColumns(IndexID,ColumnID, Direction, Position) values "
                  "(1,NULL,'A',-1)");
    EXPECT_THROW(p.count("SELECT count(*) FROM IndexColumns"), Error);
    p.db->Rollback();

    p.db->BeginTrans();
    addColumn("A", Value(2.5));
    addColumn("B", Value(-2.5));
    p.db->CommitTrans();
    EXPECT_EQ(p.texts("SELECT Position FROM Columns WHERE TabID = " + std::to_string(tab) +
                      " ORDER BY ColumnName"),
              "3 -3");
}

// The import asks for a table's key columns and for the keys that refer to it; for a table of
// the run the engine answers from the run's own rows. Each answer is compared with the
// server's, asked with a text that only the server answers (a trailing blank).
TEST_F(PostgresProject, KeyQuestionsAboutTablesOfTheRunAreAnsweredAsTheServerAnswersThem) {
    testing::ProjectFixture p(testing::Engine::PostgreSQL);
    const auto referencing = [](std::int32_t tab) {
        return "select * from ForeignKeys where RefTabID = " + std::to_string(tab);
    };
    const auto keyColumns = [](std::int32_t tab) {
        return "select C.*, IC.Position as IPosition from Tables T, IndexColumns IC, Columns C "
               "where T.PrimaryIndexID = IC.IndexID and IC.ColumnID = C.ColumnID and T.TabID = " +
               std::to_string(tab) + " order by IC.Position";
    };
    // Each row's fields as "name=value" (integers and texts told apart), then what reading past
    // the end says: the field is there, the row is not.
    const auto rows = [&](const std::string& sql) {
        const bool keys = sql.find("ForeignKeys") != std::string::npos;
        const std::vector<const char*> fields =
            keys ? std::vector<const char*>{"KeyID", "KeyName", "TabID", "RefTabID"}
                 : std::vector<const char*>{"TabID", "ColumnName", "IPosition"};
        auto answer = p.db->OpenRecordset(sql);
        std::string shown;
        for (; !answer->Eof(); answer->MoveNext()) {
            for (const char* field : fields) {
                const Value value = answer->Fields(field).value();
                const std::string quote = value.isInteger() ? "" : "'";
                shown += std::string(field) + "=" + quote + value.toString() + quote + " ";
            }
            shown += ";";
        }
        return shown + testing::errorOf([&] { answer->Fields("TabID").value(); });
    };
    const auto asTheServer = [&](const std::string& sql) {
        const std::string answered = rows(sql);
        EXPECT_EQ(answered, rows(sql + " ")) << sql;
        return answered;
    };
    p.db->BeginTrans();
    const std::int32_t parent = p.addTable("PARENT");
    const std::int32_t child = p.addTable("CHILD");
    EXPECT_EQ(asTheServer(keyColumns(parent)).find(';'), std::string::npos);
    EXPECT_EQ(asTheServer(referencing(parent)).find(';'), std::string::npos);

    std::int32_t tab = parent;
    const std::int32_t index = p.ws->PrimaryAdd(tab);
    p.db->Execute("insert into IndexColumns(IndexID,ColumnID, Direction, Position) values (" +
                  std::to_string(index) + "," + std::to_string(p.addColumn(parent, "ID")) +
                  ",'A',-1)");
    EXPECT_EQ(asTheServer(keyColumns(parent)).substr(0, std::to_string(parent).size() + 7),
              "TabID=" + std::to_string(parent) + " ");

    auto keys = p.db->OpenRecordset("ForeignKeys");
    keys->AddNew();
    keys->Fields("KeyName") = "CHILD_PARENT";
    keys->Fields("TabID") = child;
    keys->Fields("RefTabID") = parent;
    keys->Update();
    keys->AddNew();
    keys->Fields("KeyName") = "OTHER_PARENT";
    keys->Fields("TabID") = parent;
    keys->Fields("RefTabID") = parent;
    keys->Update();
    EXPECT_NE(asTheServer(referencing(parent))
                  .find("KeyName='CHILD_PARENT' TabID=" + std::to_string(child) + " "),
              std::string::npos);
    EXPECT_EQ(asTheServer(referencing(child)).find(';'), std::string::npos);

    // Answered without the server: a held insert into Columns, which the server refuses, is
    // not sent for it as it is for the server's answer.
    p.db->Execute("insert into Columns(TabID, ColumnName) values (NULL, 'X')");
    EXPECT_NO_THROW(rows(keyColumns(child)));
    EXPECT_THROW(rows(keyColumns(child) + " "), Error);
    p.db->Rollback();
}

} // namespace
} // namespace vorq::projectdb
