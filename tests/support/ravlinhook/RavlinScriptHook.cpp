// A Qt generic plug-in that tests load into the real Ravlin process
// (QT_QPA_GENERIC_PLUGINS=trvravlinscript): once the main window shows, it
// saves a screenshot, writes the model name it shows, moves the first preset
// below the second through the page's own reorder command and presses OK.
// Nothing of it ships; Ravlin itself is not changed for tests.
#include <QFile>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QQuickWindow>
#include <QTimer>
#include <QVariant>

namespace {

class Script : public QObject {
  public:
    Script() {
        auto* timer = new QTimer(this);
        timer->setInterval(200);
        connect(timer, &QTimer::timeout, this, [this, timer] {
            if (++ticks_ > 150) QCoreApplication::exit(3);  // no window within 30 s
            for (QWindow* w : QGuiApplication::topLevelWindows()) {
                auto* window = qobject_cast<QQuickWindow*>(w);
                if (!window || !window->isExposed() || !window->property("page").value<QObject*>()) continue;
                if (++shown_ < 5) return;  // let it render a few frames
                timer->stop();
                Run(window);
                return;
            }
        });
        timer->start();
    }

  private:
    void Run(QQuickWindow* window) {
        const QString shot = qEnvironmentVariable("TRV_RAVLIN_SCREENSHOT");
        if (!shot.isEmpty()) window->grabWindow().save(shot);
        QObject* page = window->property("page").value<QObject*>();
        QObject* model = page->property("ViewModel").value<QObject*>();
        QFile name(qEnvironmentVariable("TRV_RAVLIN_MODELNAME"));
        if (model && name.open(QIODevice::WriteOnly)) name.write(model->property("ModelName").toString().toUtf8());
        name.close();
        QMetaObject::invokeMethod(page, "ReorderRow", Q_ARG(int, 0), Q_ARG(int, 1));
        QMetaObject::invokeMethod(page, "btnOk_Clicked");
    }
    int ticks_ = 0, shown_ = 0;
};

}  // namespace

class RavlinScriptHook : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "RavlinScriptHook.json")
  public:
    QObject* create(const QString&, const QString&) override { return new Script; }
};

#include "RavlinScriptHook.moc"
