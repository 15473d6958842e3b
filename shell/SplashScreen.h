#pragma once

// The splash window shown while start-up creates the long-lived forms: a picture and a pie gauge.

#include <QWidget>

class QLabel;
namespace k7 {
class Gauge;
}

class TSplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* owner = nullptr);

    QLabel* SplashImage = nullptr;
    k7::Gauge* ProgressBar = nullptr;
};
