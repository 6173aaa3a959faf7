// The folder a file picker shows: its path, to type into or step up from, and
// its folders and the files its extensions admit, each with its size and date
// in columns of their own. A click on a folder opens it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle

ColumnLayout {
    id: browser
    property var files: null      // the picker service's file helper
    property string folder: ""    // a path, as the helper gives it
    property var extensions: []   // such as ".rvlp"; none admits every file
    signal folderOpened(string path)  // the holder sets `folder` to it
    signal fileClicked(string name)
    signal fileDoubleClicked(string name)
    spacing: 6

    // Opens the folder at `path`; false when there is none.
    function open(path) {
        if (!files || !files.isFolder(path)) return false
        folderOpened(files.join(path, ""))
        return true
    }
    function refresh() {
        list.currentIndex = -1
        list.model = files ? files.entries(folder, extensions) : []
    }
    onFolderChanged: refresh()
    onFilesChanged: refresh()

    RowLayout {
        spacing: 6
        Button {
            objectName: "btnUp"
            text: "\u2191"
            implicitWidth: 28
            enabled: browser.folder !== "/" && browser.folder !== ""
            onClicked: browser.open(browser.files.parentFolder(browser.folder))
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: folderField.implicitHeight + 2
            color: PaletteResources.lightBase
            border.color: PaletteResources.neutralColour
            border.width: 1
            TextField {
                id: folderField
                objectName: "folderField"
                x: 1; y: 1
                width: parent.width - 2
                text: browser.folder
                onAccepted: if (!browser.open(text)) text = Qt.binding(() => browser.folder)
            }
        }
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 264
        color: PaletteResources.lightBase
        border.color: PaletteResources.neutralColour
        border.width: 1
        ListView {
            id: list
            objectName: "fileList"
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            currentIndex: -1
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: Rectangle {
                id: entry
                objectName: "FileRow"
                required property var modelData
                required property int index
                readonly property bool selected: ListView.isCurrentItem
                readonly property color textColour: selected ? PaletteResources.lightBase : PaletteResources.darkBase
                width: ListView.view.width
                height: 22
                color: selected ? PaletteResources.violet : "transparent"
                Label {
                    objectName: "FileName"
                    x: 6; width: entry.width - 212; height: entry.height
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideMiddle
                    textColor: entry.textColour
                    text: entry.modelData.name + (entry.modelData.folder ? "/" : "")
                }
                Label {
                    objectName: "FileSize"
                    x: entry.width - 202; width: 74; height: entry.height
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignRight
                    textColor: entry.textColour
                    text: entry.modelData.folder ? "" : Qt.locale().formattedDataSize(entry.modelData.size)
                }
                Label {
                    objectName: "FileDate"
                    x: entry.width - 118; width: 112; height: entry.height
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignRight
                    textColor: entry.textColour
                    text: Qt.formatDateTime(entry.modelData.modified, "yyyy-MM-dd hh:mm")
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (entry.modelData.folder) {
                            browser.open(browser.files.join(browser.folder, entry.modelData.name))
                            return
                        }
                        list.currentIndex = entry.index
                        browser.fileClicked(entry.modelData.name)
                    }
                    onDoubleClicked: if (!entry.modelData.folder) browser.fileDoubleClicked(entry.modelData.name)
                }
            }
        }
    }
}
