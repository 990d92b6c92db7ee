// Tells when the user has minimised a top-level widget (user_minimise's rule), from
// what Qt reports of it: the widget's window state and its native window's exposure.
#pragma once

#include "core/user_minimise.h"

#include <QObject>

class QWidget;

class UserMinimiseWatch : public QObject
{
    Q_OBJECT

public:
    explicit UserMinimiseWatch(QWidget* watched);

signals:
    void minimised();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report();

    QWidget* window;
    user_minimise::Rule rule;
};
