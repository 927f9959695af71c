#pragma once

#include <QValidator>

/**
 * Refuses a text whose UTF-8 form is longer than a record field: a line edit's character limit
 * alone would let "é" count as one where the field holds two bytes.
 */
class ByteLimitValidator final : public QValidator {
    Q_OBJECT

public:
    ByteLimitValidator(int maxBytes, QObject* parent);

    State validate(QString& input, int& pos) const override;

private:
    const int m_maxBytes;
};
