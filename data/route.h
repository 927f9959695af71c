#pragma once

#include "data/routerecord.h"

#include <QMetaType>
#include <QString>

/** A live route of the route table; its number is its record's index in the routes file. */
struct Route {
    QString name;
    float distance = 0.0f;
    QString rating;
    QString description;
    quint16 number = 0;
    quint8 paceUnits = 0;
    /** The record as the routes file holds it, so that an edit writes back what the user left alone. */
    RouteRecord record;

    /** The route of `record`, with name and description trimmed. */
    static Route fromRecord(const RouteRecord& record, quint16 number);

    friend bool operator==(const Route&, const Route&) = default;
};

Q_DECLARE_METATYPE(Route)
