#pragma once

// The copies of one printout: the caption the copy-caption label shows before the output (what a
// preview shows) and the caption of each print made, in order.

#include "common/UstawieniaWydruku.h"

#include <QString>
#include <QStringList>

struct PlanKopii
{
    QString napis;       // caption set before the output
    QStringList wydruki; // one caption per print
};

// duplikat: "duplikat" ticked (one print, whatever the radio group says). liczbaKopii: the text of the
// copies combo, read leniently (no number, 0 or less: the original alone). unijna: the EU invoice, whose
// original-and-copy captions are bilingual.
PlanKopii PlanujKopie(bool duplikat, FormaKopii forma, const QString& liczbaKopii, bool unijna);

inline const QString NapisOryginal = QStringLiteral("ORYGINAŁ");
inline const QString NapisKopia = QStringLiteral("KOPIA");
inline const QString NapisDuplikat = QStringLiteral("DUPLIKAT");
inline const QString NapisOryginalKopia = QStringLiteral("ORYGINAŁ / KOPIA");
inline const QString NapisOryginalUE = QStringLiteral("ORYGINAŁ (ORIGINAL)");
inline const QString NapisKopiaUE = QStringLiteral("KOPIA (COPY)");
