// The output-information popup's table: 33 setting rows under a corner caption,
// one column per cut, the row headers fixed while the columns scroll sideways.
// This class makes the texts; PopupView/InfoPopupView.qml lays them out.
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include "Common/Utility.h"
#include "Data/OutputInfo.h"

namespace View {

class InfoPopupView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString CornerCaption READ CornerCaption CONSTANT)
    Q_PROPERTY(QStringList RowHeaders READ RowHeaders CONSTANT)
    // One entry per column: {"number": "1", "cells": [33 texts]}.
    Q_PROPERTY(QVariantList Columns READ Columns CONSTANT)

  public:
    // Before the header of a sub-row, and in every cell of a group row.
    static constexpr const char* SubRowPrefix = "    ";
    static constexpr const char* GroupPlaceholder = "-";
    static constexpr int RowCount = 33;

    explicit InfoPopupView(const Data::OutputInfo& info, QObject* parent = nullptr);

    QString CornerCaption() const { return corner_; }
    QStringList RowHeaders() const { return headers_; }
    QVariantList Columns() const { return columns_; }

    static std::string GetRowHeader(Common::OutputConditionItem row);
    static std::string DataCellText(const Data::OutputInfoData& column, Common::OutputConditionItem row);
    static bool IsGroupRow(Common::OutputConditionItem row);

  private:
    void BuildTable2(const Data::OutputInfo& info);

    QString corner_;
    QStringList headers_;
    QVariantList columns_;
};

}  // namespace View
