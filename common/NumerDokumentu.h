#pragma once

// The pattern language of the numbering schemes, shared by every editor that numbers a document.

#include <QDate>
#include <QString>

// The number built from a pattern ("#N/#MM/#YYYY"), a counter and the issue date, without suffix.
// "#" followed by a run of one character is a token: N or n is the counter padded with zeros to the
// run's length, any other run is a date format of the issue date. Never throws: a broken pattern is
// reported (origin "UTIL,numer_faktury", with a box) and gives "0".
QString numer_faktury(int licznik, const QDate& data, const QString& wzor);

// The counter from which the number was built with the pattern, or -1 when it cannot be found.
int LicznikZNumeru(const QString& numer, const QString& wzor);
