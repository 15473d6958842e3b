#pragma once

// The controls of the main window's tabs as every room makes them: the window's 8-point forms, editable
// combos that insert nothing, grids that select rows. Shared by the rooms so the tabs look alike.

#include "shell/MainFaktury.h"
#include "shell/NazwyKontrolek.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

namespace kontrolki {

QLabel* etykieta(const QString& text, QWidget* parent);
// The box that says why a stored document's lines, amounts or number are locked; hidden until set.
QLabel* etykietaBlokady(QWidget* parent);
// A locked field or grid of a stored document drawn as one that takes no typing (Qt draws a read-only field
// as an editable one): on the window's colour; unlocked, on the field colour again.
void pokazBlokade(QWidget* pole, bool zablokowane);
QDateEdit* poleDaty(QWidget* parent);
QComboBox* lista(QWidget* parent, const QStringList& items = {}, bool editable = true,
                 const QString& text = {});
// The copy-count combo: "2" to "6" and any count of 1 to 99 typed in; other text goes back to "2".
QComboBox* listaKopii(QWidget* parent);
// The count such a combo's text stands for: the text when it is a count of 1 to 99, "2" otherwise.
QString liczbaKopii(const QString& tekst);
QToolButton* przycisk(const QString& text, QWidget* parent, const QString& hint = {});
QLineEdit* pole(QWidget* parent, const QString& text = {}, bool readOnly = false);
TDBGrid* siatka(QWidget* parent);
// The same with the object name by which tests and settings find it.
TDBGrid* siatka(QWidget* parent, const QString& name);
// The layout of a tab sheet: margins 6, the given spacing between its parts (-1: the style's).
QVBoxLayout* ukladZakladki(QWidget* tab, int odstep = -1);
// A row layout without margins.
QHBoxLayout* wiersz(QWidget* parent = nullptr);

// A titled frame with its grid: margins 6 across and 4 down, the given row spacing (-1: the style's).
struct Ramka
{
    QGroupBox* box;
    QGridLayout* siatka;
};
Ramka ramka(const QString& tytul, QWidget* parent, int odstepWierszy = -1);
// The editor's dense frames: margins 4, spacing 4 across and 3 down.
Ramka ramkaZwarta(const QString& tytul, QWidget* parent);

// Puts label/control pairs side by side in one row of a grid, from column 0: each label's text left
// of its control.
void dodajPary(QGridLayout* g, int wiersz, std::initializer_list<std::pair<QString, QWidget*>> pary);

// Adds the buttons to a row at the height of the tabs' command buttons.
void dodajPrzyciski(QHBoxLayout* rzad, std::initializer_list<QToolButton*> przyciski);

// Selects the item with the text; an editable combo also shows the text when no item has it.
void wybierzTekst(QComboBox* c, const QString& tekst);
// A pick list of one entry with nothing typed in it shows that entry: a company with one seller never
// has to pick it.
void wybierzJedyny(QComboBox* c);

// The first item of the group filters.
inline const QString WszystkieGrupy = QStringLiteral("-- wszyscy --");

} // namespace kontrolki
