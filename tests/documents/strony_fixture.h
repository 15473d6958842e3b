/*
 * Writes the seller and contractor straight to the database, makes the window reread its tables,
 * picks both parties in the editor, and only then hooks into reporting. From that point printing
 * and previewing append to one list, zadania, in the order they happen, and a test reads its pages
 * from there. The hooks are static on Report and capture the fixture, so they must not outlive it.
 */
#pragma once

// A main window on fresh databases with one seller (on numbering row 1) and one contractor chosen in the
// "Wystaw" tab; every print job is recorded with its page model instead of reaching a printer.

#include "editor/TabWystaw.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "support/RunProgram.h"

#include <QProcess>

namespace stronytest {

struct Zadanie
{
    QString nazwa;
    k7::report::Document strony;
};

inline QString tekstPdf(const QString& plik)
{
    return k7test::pdfText(plik);
}

class Strony : public oknotest::PokazaneOkno
{
protected:
    void SetUp() override
    {
        oknotest::PokazaneOkno::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would run on a half-built window.
        if (HasFatalFailure())
            return;
        e = okno->Engine;
        db = e->DB;
        db->execSql(QStringLiteral(
            "INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, REGON, TELEFON, FAKS, "
            "EMAIL, "
            "ID_NUMERACJI) VALUES ('FIRMA', 'Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.', 'ul. Łąkowa 7', "
            "'30-001', 'Kraków', '677-000-11-22', '350000123', '12 345 67 89', '12 345 67 90', "
            "'biuro@zuraw.pl', 1)"));
        db->execSql(QStringLiteral(
            "INSERT INTO KONTRAHENCI (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, KRAJ) VALUES ('KLIENT', "
            "'Zakład Ślusarski Gęś i Syn', 'ul. Długa 1', '31-147', 'Kraków', '525-111-22-33', 'Polska')"));
        db->execSql(QStringLiteral("UPDATE NUMERACJE SET NR_NK = 12 WHERE ID_NUMERACJI = 1"));
        // The SQL above bypassed these tables; without a reread they could still hold the old rows
        // and NR_NK instead of 12.
        for (k7::db::Table* t : {e->Sprzedawcy, e->Kontrahenci, e->Numeracje})
            t->refresh();
        ASSERT_TRUE(e->Numeracje->locate(QStringLiteral("ID_NUMERACJI"), 1));
        Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
        Zakladka<TTabWystaw>(*okno).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));

        k7::report::Report::setJobHook([this](const k7::report::PrintedJob& j) {
            // Copies the document, so the entry does not depend on the job's pointer after the
            // hook returns.
            zadania.push_back({j.documentName, *j.document});
            return true;
        });
        k7::report::Report::setPreviewHook([this](k7::report::PreviewWindow& w) {
            // Previews share one fixed name, while print jobs keep their own documentName.
            zadania.push_back({QStringLiteral("podgląd"), w.report().document()});
        });
    }
    void TearDown() override
    {
        k7::report::Report::setJobHook(nullptr);
        k7::report::Report::setPreviewHook(nullptr);
    }

    QVariant wartosc(const QString& sql) { return db->selectValue(sql); }

    TForm_Engine_FireBird* e = nullptr;
    k7::db::Connection* db = nullptr;
    std::vector<Zadanie> zadania;
};

} // namespace stronytest
