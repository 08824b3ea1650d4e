/*
 * Builds a small SQLite-style table of twenty class records, opens it through a QueryDataSet and
 * wraps that in a DataSetModel, so each grid test starts from the same known rows. Tests reach
 * records by code through rowOf rather than by fixed row numbers.
 */
#pragma once

#include "db/DataSetModel.h"
#include "db/QueryDataSet.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

namespace kidora::test {

// Twenty classes over two curriculum years and three programmes, opened in a
// data set with its model: the shape the class and report grids show.
//
//   THNKUR 2018: A01 x5, B02 x3          THNKUR 2024: A01 x4, B02 x6, C03 x2
struct GridFixture : ::testing::Test
{
    void SetUp() override
    {
        t.exec("CREATE TABLE KLS (KODEKLS TEXT PRIMARY KEY, THNKUR TEXT, KODEPST TEXT, "
               "NAMAKELAS TEXT, KODEMK TEXT, SKS INTEGER, DOSEN TEXT)");
        const char *rows[] = {
            "('K01','2018','A01','A','MK1',2,'Budi')",
            "('K02','2018','A01','B','MK2',3,'Budi')",
            "('K03','2018','A01','C','MK3',2,'Sari')",
            "('K04','2018','A01','D','MK1',2,'Sari')",
            "('K05','2018','A01','E','MK2',3,'Tono')",
            "('K06','2018','B02','A','MK4',4,'Tono')",
            "('K07','2018','B02','B','MK4',4,'Budi')",
            "('K08','2018','B02','C','MK5',1,'Sari')",
            "('K09','2024','A01','A','MK6',2,'Ani')",
            "('K10','2024','A01','B','MK6',2,'Ani')",
            "('K11','2024','A01','C','MK7',3,'Budi')",
            "('K12','2024','A01','D','MK7',3,'Tono')",
            "('K13','2024','B02','A','MK8',2,'Sari')",
            "('K14','2024','B02','B','MK8',2,'Sari')",
            "('K15','2024','B02','C','MK9',3,'Ani')",
            "('K16','2024','B02','D','MK9',3,'Budi')",
            "('K17','2024','B02','E','MK1',2,'Tono')",
            "('K18','2024','B02','F','MK1',2,'Tono')",
            "('K19','2024','C03','A','MK2',3,'Ani')",
            "('K20','2024','C03','B','MK3',2,'Ani')",
        };
        for (const char *row : rows)
            t.exec(QStringLiteral("INSERT INTO KLS VALUES %1").arg(QLatin1String(row)));
        // Ordering by the zero-padded code makes row numbers follow the codes, so K01 is row 0 and
        // K12 is row 11.
        ds.setSql("SELECT KODEKLS, THNKUR, KODEPST, NAMAKELAS, KODEMK, SKS, DOSEN FROM KLS "
                  "ORDER BY KODEKLS");
        // The key field lets findRow, and so rowOf, look a record up by its class code.
        ds.setKeyFields({ "KODEKLS" });
        ASSERT_TRUE(ds.open()) << ds.lastError().toStdString();
    }

    // Returns whatever findRow gives for the code; the tests only pass codes that exist in the
    // table.
    int rowOf(const QString &code) const { return ds.findRow({ "KODEKLS" }, { code }); }

    TempDatabase t;
    // Members are built in declaration order: the database must exist before the data set takes
    // it, and the data set before the model takes it.
    QueryDataSet ds { &t.db(), "qryKls" };
    DataSetModel model { &ds };
};

} // namespace kidora::test
