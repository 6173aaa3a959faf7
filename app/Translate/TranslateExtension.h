// How layouts take a caption by key: `TranslateExtension.ProvideValue("OK")`,
// evaluated once when the page or popup is built.
#pragma once

#include <QObject>
#include <QString>

#include "Translate/LocalizationManager.h"

namespace Translate {

class TranslateExtension : public QObject {
    Q_OBJECT
  public:
    explicit TranslateExtension(QObject* parent = nullptr) : QObject(parent) {}

    // No key gives the empty text.
    Q_INVOKABLE QString ProvideValue(const QString& key) const {
        if (key.isEmpty()) return {};
        return QString::fromStdString(LocalizationManager::GetString(key.toStdString()));
    }
};

}  // namespace Translate
