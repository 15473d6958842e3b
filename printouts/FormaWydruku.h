#pragma once

// A report form of the sales documents as the print dispatcher runs it; the window's registry
// (RejestrWydrukow.h) finds the form of a document kind.

#include "common/UstawieniaWydruku.h"
#include "printouts/StanDokumentu.h"

#include <QString>
#include <QStringList>

class TForm_Engine_FireBird;
struct Dokument;

class TFormaWydruku
{
public:
    virtual ~TFormaWydruku() = default;

    // Pages of the prepared report (the page label reads it).
    int liczba_stron = 0;

    // The document the next fill and layout routines read; given right after the form is found.
    virtual void UstawStanDokumentu(const StanDokumentu& stan, const UstawieniaWydruku& ust) {}
    // Measures the layout scale; forms without scaling do nothing.
    virtual void ObliczDPI() {}
    // Whether the form lays its columns out for discounts; then UstawKolumnyRabatu is called.
    virtual bool MaKolumnyRabatu() const { return false; }
    virtual void UstawKolumnyRabatu(bool zRabatem) {}
    // The data module whose seller, contractor and picture rows the fill reads; the dispatcher puts its
    // party tables on the document's parties before the fill.
    void UstawBaze(TForm_Engine_FireBird& baza) { m_baza = &baza; }
    // Whether the form prints a document value (the first Wczytaj); the others still take the editor's
    // state (the second).
    virtual bool DrukujeDokument() const { return false; }
    // The fill from a document under the print options and the request they carry.
    virtual void Wczytaj(const Dokument& dokument, const UstawieniaWydruku& ust) {}
    virtual void Wczytaj(const StanDokumentu& stan, const UstawieniaWydruku& ust,
                         TForm_Engine_FireBird& engine)
    {
    }
    // Whether the form has a copy-caption label; the receipt has none and is printed exactly once.
    virtual bool MaNapisKopii() const { return true; }
    virtual void UstawNapisKopii(const QString& napis) {}
    // The kind settings after the fill, including the copy caption (napis) where the form places it.
    virtual void UstawieniaRodzaju(const QString& rodzajMaly, const StanDokumentu& stan, const QString& napis)
    {
        UstawNapisKopii(napis);
    }
    // Undoes the kind settings' layout changes after the output.
    virtual void PrzywrocUklad(const QString& rodzajMaly, const StanDokumentu& stan) {}
    // Whether the dispatcher prepares the report for its page count before the output.
    virtual bool Przygotowywany() const { return true; }
    // After the output (the advance invoice closes its query).
    virtual void PoWyjsciu(TForm_Engine_FireBird& engine) {}

    // ---- output
    // Generates the report without output; the page count.
    virtual int Przygotuj() = 0;
    // The dispatch is over: what Przygotuj laid out must not stand in for a later output.
    virtual void ZapomnijPrzygotowanie() {}
    // Shows the preview and returns when it is closed.
    virtual void Podglad() = 0;
    // The printer of the next prints (empty: the system's default); the preview keeps it too.
    virtual void UstawDrukarke(const QString& nazwa) = 0;
    // One print job on the form's printer.
    virtual void Drukuj() = 0;
    // The report's title as the job and file are named after it (valid once the report began).
    virtual QString TytulRaportu() const = 0;
    // Writes one PDF file holding a print for each caption, in order.
    virtual void DrukujDoPdf(const QString& plik, const QStringList& napisy) = 0;

protected:
    TForm_Engine_FireBird* m_baza = nullptr;
};
