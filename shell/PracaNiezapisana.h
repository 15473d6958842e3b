#pragma once

// Typed work a window would drop, and the one question asked before it goes: the main editor's "Zapisać
// zmiany w dokumencie?" with save / drop / go back. Every editor and dialog that holds typed work asks it
// the same way on Esc, "Anuluj" and the window's close button.

#include <QString>

#include <functional>

class QWidget;
namespace k7::db {
class DataSet;
}

// Asks whether to save the changes. zapisz: the window's save, true only once its commit went through
// (empty: the window has no save of its own, and the question offers to drop the work or go back). True:
// the work may go (stored, or the user dropped it); false: the window stays open with what was typed.
bool PytanieOZapisie(const std::function<bool()>& zapisz);

// What the input controls under `okno` hold (texts, choices, ticks, dates, the cells of a table widget),
// as one text: two equal texts mean nothing was typed in between. Read-only boxes are left out: the
// window fills them itself.
QString ObrazKontrolek(const QWidget& okno);

// The rows a data set holds (a line being typed with its edit buffer), as one text; empty when closed.
QString ObrazWierszy(const k7::db::DataSet& wiersze);

// The work of one window since it was opened or last saved.
class PracaNiezapisana
{
public:
    // dodatek: what the window holds beyond its controls (the rows of a line grid); may be empty.
    explicit PracaNiezapisana(const QWidget& okno, std::function<QString()> dodatek = {});

    // The window as it stands is the one nothing is lost of (just shown, loaded or saved).
    void zapamietaj();
    bool zmieniona() const;
    // Before the window drops its work: true when it may (nothing changed, the question's save stored
    // it, or the user dropped it); false keeps the window open with what was typed.
    bool moznaZamknac(const std::function<bool()>& zapisz);

private:
    QString obraz() const;

    const QWidget& m_okno;
    std::function<QString()> m_dodatek;
    QString m_zapamietany;
};
