#include "corrections/QR_Nota.h"

TQR_Nota* QR_Nota = nullptr;

TQR_Nota::TQR_Nota(QWidget* owner) : QWidget(owner) { setObjectName(QStringLiteral("QR_Nota")); }
