#pragma once

#include "data/routerecord.h"

#include <QMetaType>
#include <QByteArray>
#include <QString>

#include <optional>

/** A live route of the route table; its number is its record's index in the routes file. */
struct Route {
    QString name;
    /**
     * The name as the record stores it, without the blanks around it. Names are compared as
     * these bytes: two names that differ only in bytes that do not decode are different names.
     */
    QByteArray nameBytes;
    float distance = 0.0f;
    QString rating;
    QString description;
    quint16 number = 0;
    quint8 paceUnits = 0;
    /** The record as the routes file holds it, so that an edit writes back what the user left alone. */
    RouteRecord record;

    /** The route of `record`, with name and description trimmed. */
    static Route fromRecord(const RouteRecord& record, quint16 number);
    /** The bytes a route named `text` would be compared by; none when the name field cannot hold `text`. */
    static std::optional<QByteArray> storedName(const QString& text);

    friend bool operator==(const Route&, const Route&) = default;
};

Q_DECLARE_METATYPE(Route)
