#pragma once

// The controls of the main window's tabs as every room makes them: the window's 8-point forms, editable
// combos that insert nothing, grids that select rows. Shared by the rooms so the tabs look alike.

#include "shell/MainFaktury.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

namespace kontrolki {

QLabel* etykieta(const QString& text, QWidget* parent);
QDateEdit* poleDaty(QWidget* parent);
QComboBox* lista(QWidget* parent, const QStringList& items = {}, bool editable = true,
                 const QString& text = {});
QToolButton* przycisk(const QString& text, QWidget* parent, const QString& hint = {});
QLineEdit* pole(QWidget* parent, const QString& text = {}, bool readOnly = false);
TDBGrid* siatka(QWidget* parent);
// A row layout without margins.
QHBoxLayout* wiersz(QWidget* parent = nullptr);

// Selects the item with the text; an editable combo also shows the text when no item has it.
void wybierzTekst(QComboBox* c, const QString& tekst);

// The first item of the group filters.
inline const QString WszystkieGrupy = QStringLiteral("-- wszyscy --");

} // namespace kontrolki
