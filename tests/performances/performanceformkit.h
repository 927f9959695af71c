#pragma once

// What the tests of the performance form share: its controls found as a user finds them, the
// fixture's routes, and the log's bytes.

#include "data/logstore.h"
#include "performances/performancedialog.h"
#include "performances/timespinbox.h"
#include "platform/widgets/limitedtextedit.h"
#include "platform/widgets/textspinbox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace PerformanceFormKit {

inline constexpr quint16 kHill = 0;
inline constexpr quint16 kLake = 1;
inline constexpr quint16 kRiver = 2;

/** The controls of a form, found as a user finds them: by their kind and place. */
struct Form {
    PerformanceDialog* dialog;
    QDateEdit* date;
    QComboBox* routes;
    TimeSpinBox* hours;
    TimeSpinBox* minutes;
    TimeSpinBox* seconds;
    QLabel* pace;
    QLabel* rank;
    QLineEdit* temperature;
    TextSpinBox* effort;
    QLineEdit* weight;
    QLineEdit* heartRate;
    LimitedTextEdit* notes;

    explicit Form(PerformanceDialog* d) : dialog(d)
    {
        date = d->findChild<QDateEdit*>();
        routes = d->findChild<QComboBox*>();
        const auto times = d->findChildren<TimeSpinBox*>(Qt::FindDirectChildrenOnly);
        hours = times.value(0);
        minutes = times.value(1);
        seconds = times.value(2);
        effort = d->findChild<TextSpinBox*>(QString(), Qt::FindDirectChildrenOnly);
        notes = d->findChild<LimitedTextEdit*>(QString(), Qt::FindDirectChildrenOnly);
        const auto numbers = d->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        temperature = numbers.value(0);
        weight = numbers.value(1);
        heartRate = numbers.value(2);
        pace = d->findChild<QLabel*>(QStringLiteral("pace"), Qt::FindDirectChildrenOnly);
        rank = d->findChild<QLabel*>(QStringLiteral("rank"), Qt::FindDirectChildrenOnly);
    }

    QString time() const
    {
        return QStringLiteral("%1:%2:%3").arg(hours->value()).arg(minutes->value(), 2, 10, QLatin1Char('0')).arg(seconds->value(), 2, 10, QLatin1Char('0'));
    }
    QStringList routeNames() const
    {
        QStringList names;
        for (int i = 0; i < routes->count(); ++i)
            names << routes->itemText(i);
        return names;
    }
};

inline void chooseRoute(const Form& form, const QString& name)
{
    form.routes->setCurrentIndex(form.routes->findText(name));
}

/** The bytes of the open log, as a form's save left them. */
inline QByteArray logBytes(const LogStore& store)
{
    QFile file(store.performances()->path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace PerformanceFormKit
