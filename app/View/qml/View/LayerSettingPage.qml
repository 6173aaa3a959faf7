// The layer list window: model name, the favourites import, the add button
// over the reorderable layer table, Cancel and OK, and the overlay while the
// import window is open.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate
import Ravlin.View

Page {
    id: layerPage
    objectName: "LayerSettingPage"
    property bool enabledLayerDelete: true
    property var page: null
    readonly property var vm: page ? page.PageModel : null
    backgroundColor: PaletteResources.pageBackground
    readonly property var columnWidths: [19, 1, 374, 1, 24]

    function tr(key) { return TranslateExtension.ProvideValue(key) }

    Component.onCompleted: {
        if (!page) page = LayerSettingPageFactory.Create(layerPage, enabledLayerDelete)
        if (page) Qt.callLater(page.OnAppearing)
    }

    component PageButton: Button {
        backgroundColor: PaletteResources.pageBackground
        textColor: PaletteResources.darkBase
        borderColor: PaletteResources.darkBase
        borderWidth: 1
    }

    ColumnLayout {
        x: 10; y: 10
        width: parent.width - 20
        spacing: 10
        RowLayout {
            Layout.preferredWidth: 400
            Label { text: layerPage.tr("ModelName"); Layout.alignment: Qt.AlignVCenter }
            Label { objectName: "ModelNameLabel"; text: layerPage.vm ? layerPage.vm.ModelName : ""; Layout.fillWidth: true }
        }
        PageButton {
            objectName: "btnFromFavorite"
            text: layerPage.tr("Color_LoadFavorites")
            Layout.preferredWidth: 200
            enabled: layerPage.page ? layerPage.page.FromFavoriteEnabled : false
            onClicked: layerPage.page.btnFromFavorite_Clicked()
        }
        ColumnLayout {
            spacing: 0
            Row {
                Layout.alignment: Qt.AlignRight
                PageButton {
                    objectName: "btnPlus"
                    width: 30
                    text: "+"
                    onClicked: layerPage.page.btnPlus_Clicked()
                }
                PageButton {
                    objectName: "btnMenu"
                    width: 30
                    text: "\u2261"
                    visible: false
                    onClicked: layerPage.page.btnMenu_Clicked()
                }
            }
            Rectangle {
                Layout.preferredWidth: 422
                Layout.preferredHeight: 402
                color: PaletteResources.lightBase
                border.color: PaletteResources.darkBase
                border.width: 1
                Item {
                    x: 1; y: 1
                    width: 420; height: 400
                    clip: true
                    // The table lines behind the list.
                    BoxView { x: 0; y: 0; width: parent.width; height: 16; color: PaletteResources.pageBackground }
                    BoxView { x: 0; y: 16; width: parent.width; height: 1; color: PaletteResources.neutralColour }
                    BoxView { x: 19; y: 0; width: 1; height: parent.height; color: PaletteResources.neutralColour }
                    BoxView { x: 394; y: 0; width: 1; height: parent.height; color: PaletteResources.neutralColour }
                    ListView {
                        id: layers
                        objectName: "LayerList"
                        anchors.fill: parent
                        boundsBehavior: Flickable.StopAtBounds
                        model: layerPage.vm ? layerPage.vm.LayerLists : null
                        property int dragFrom: -1
                        header: Item {
                            width: 420; height: 17
                            Label {
                                x: 20 + 5
                                height: 16
                                verticalAlignment: Text.AlignVCenter
                                text: layerPage.tr("LayerName")
                            }
                        }
                        delegate: LayerRow { pageView: layerPage; listView: layers }
                        moveDisplaced: Transition { NumberAnimation { properties: "y"; duration: 100 } }
                    }
                }
            }
        }
        Row {
            Layout.alignment: Qt.AlignRight
            Layout.margins: 10
            spacing: 10
            PageButton {
                objectName: "btnCancel"
                width: 100
                text: layerPage.tr("Cancel")
                onClicked: layerPage.page.btnCancel_Clicked()
            }
            PageButton {
                objectName: "btnOk"
                width: 100
                text: layerPage.tr("OK")
                onClicked: layerPage.page.btnOk_Clicked()
            }
        }
    }

    Rectangle {
        objectName: "OverlayBox"
        anchors.fill: parent
        color: PaletteResources.darkBase
        opacity: 0.1
        visible: layerPage.page ? layerPage.page.OverlayVisible : false
        MouseArea { anchors.fill: parent; hoverEnabled: true }
    }
}
