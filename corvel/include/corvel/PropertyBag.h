#pragma once

// The host's store of a control's persisted properties. Values travel as QVariant:
// bool, int / short (signed numbers), uint (colours), QString, QFont and CorvelPicture.
// ReadProperty returns the default, unchanged, for a missing key, and a value of the
// default's type otherwise.

#include "corvel/CorvelExport.h"

#include <QString>
#include <QVariant>

namespace corvel {

class CORVEL_EXPORT PropertyBag {
public:
    virtual ~PropertyBag();
    virtual QVariant ReadProperty(const QString& key, const QVariant& defaultValue) = 0;
    virtual void WriteProperty(const QString& key, const QVariant& value) = 0;
};

} // namespace corvel
