// A program that does nothing, linked like the editor: it loads and starts the
// same libraries (the branch never taken keeps each of them linked), so its
// process figures are the floor the batch build's are compared with
// (bench/process_figures.py).
#include <QApplication>
#include <QImage>
#include <QSerialPort>
#include <QWidget>
#include <cmath>

int main(int argc, char** argv) {
    if (argc > 1000) {
        QApplication app(argc, argv);
        QSerialPort port;
        QImage image(argc, argc, QImage::Format_RGB32);
        QWidget window;
        window.show();
        return app.exec() + static_cast<int>(std::exp(static_cast<double>(image.width())));
    }
    return 0;
}
