// The rows of the colour and layer windows: a pair of the default colour
// lists, a pair of the colour import list with its selection flag, and a layer.
#pragma once

#include <QObject>
#include <QString>

#include <string>

#include "ViewModel/ColorSet.h"

namespace ViewModel {

class DefaultColorSet : public ColorSet {
    Q_OBJECT
  public:
    using ColorSet::ColorSet;
};

class ColorInportList : public ColorSet {
    Q_OBJECT
    Q_PROPERTY(bool IsSelect READ IsSelect WRITE SetIsSelect NOTIFY IsSelectChanged)
  public:
    using ColorSet::ColorSet;
    bool IsSelect() const { return isSelect_; }
    void SetIsSelect(bool value) {
        if (value == isSelect_) return;
        isSelect_ = value;
        emit IsSelectChanged();
    }
  signals:
    void IsSelectChanged();

  private:
    bool isSelect_ = false;
};

class LayerList : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString LayerName READ LayerNameQ NOTIFY LayerNameChanged)
  public:
    explicit LayerList(QObject* parent = nullptr) : QObject(parent) {}
    const std::string& LayerName() const { return layerName_; }
    void SetLayerName(const std::string& name) {
        if (name == layerName_) return;
        layerName_ = name;
        emit LayerNameChanged();
    }
    std::string LayerId;

  signals:
    void LayerNameChanged();

  private:
    QString LayerNameQ() const { return QString::fromStdString(layerName_); }
    std::string layerName_;
};

}  // namespace ViewModel
