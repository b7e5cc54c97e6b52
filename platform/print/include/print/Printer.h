// A printer in twips (1440 to the inch) with the operations the cheque
// program's printing uses: orientation, font name, size and bold, line
// width, current position, text that stays on the line or ends it, text
// width, lines and outlines, a picture stretched into a rectangle, a new
// page and the end of the document.
//
// Coordinates are twips from the top left of the printable area, x to the
// right, y downwards; text is placed by its top left corner. Printing a
// text that stays on the line moves the current x to the end of the text;
// ending the line puts x back at 0 and moves y down one line height of the
// current font.
//
// Document states:
//
//     [idle] --first drawing operation--> [open] --endDoc()--> [idle]
//                                        [open] --newPage()--> [open]
//
// A document opens on the first text, line, outline or picture after the
// printer is made or after endDoc(); the orientation is taken when a
// document opens. newPage() ends the page and starts the next one of the
// same document (one print job of many pages); the position goes back to
// 0, 0. endDoc() and newPage() on an idle printer do nothing.
//
// A printout is what one print command makes, between beginPrintout() and
// endPrintout(). On paper each endDoc() inside it stays its own print job;
// a printer that keeps a printout together (a PDF file) makes every
// document after the first a new page of the same one, so the printout is
// one file, named after the printout's title. abortPrintout() drops the
// open document and, on such a printer, every page of the printout.
//
// Back ends: PainterPrinter (a QPrinter chosen by name, or a PDF file) and
// RecordingPrinter (logs each operation with its position, for tests).
// Widths and line heights are the same in both: they come from the fonts
// installed here, Windows font names mapped to their metric-compatible
// equals (mapFontFamily). Needs a QGuiApplication.
// Failures of the device throw PrintError.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QString>
#include <optional>
#include <stdexcept>

namespace print {

enum class Orientation { Portrait = 1, Landscape = 2 };

// Twips per point of a font size.
inline constexpr double kTwipsPerPoint = 20.0;
inline constexpr double kTwipsPerInch = 1440.0;

class PrintError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "Arial" -> "Liberation Sans", "Courier New" -> "Liberation Mono",
// "Times New Roman" -> "Liberation Serif" (letter case ignored); any other
// name is returned as given.
QString mapFontFamily(const QString& name);

// The font of a printer state, sized in twips (pixel size = points x 20)
// with hinting off, so that measures do not depend on the device.
QFont twipsFont(const QString& name, double sizePoints, bool bold);

class Printer {
  public:
    virtual ~Printer() = default;

    void setOrientation(Orientation o) { orientation_ = o; }
    Orientation orientation() const { return orientation_; }

    void setFontName(const QString& name) { fontName_ = name; }
    void setFontSize(double points) { fontSize_ = points; }
    void setFontBold(bool bold) { fontBold_ = bold; }
    QString fontName() const { return fontName_; }
    double fontSize() const { return fontSize_; }
    bool fontBold() const { return fontBold_; }

    // Line width in printer dots (1 the thinnest the device draws).
    void setDrawWidth(int dots) { drawWidth_ = dots < 1 ? 1 : dots; }
    int drawWidth() const { return drawWidth_; }
    // Colour of lines and outlines (texts stay black).
    void setDrawColor(const QColor& c) { drawColor_ = c; }
    QColor drawColor() const { return drawColor_; }

    // Width of the printable area of the page, twips.
    virtual double pageWidth() const = 0;

    void setCurrentX(double x_twips) { x_ = x_twips; }
    void setCurrentY(double y_twips) { y_ = y_twips; }
    double currentX() const { return x_; }
    double currentY() const { return y_; }

    // Prints at the current position; endsLine as described above.
    void print(const QString& text, bool endsLine);
    // Printed width and line height of a text in the current font, twips.
    double textWidth(const QString& text) const;
    double textHeight() const;

    void line(double x1, double y1, double x2, double y2);
    void rectangle(double x, double y, double width, double height); // outline
    void paintPicture(const QImage& picture, double x, double y, double width, double height);

    void newPage();
    void endDoc();
    bool documentOpen() const { return open_; }

    void beginPrintout(const QString& title);
    void endPrintout();   // ends the open document
    void abortPrintout(); // nothing of the printout is left where the device can help it
    bool inPrintout() const { return inPrintout_; }
    QString printoutTitle() const { return title_; }
    // The file the last ended printout went to (empty on paper).
    virtual QString printoutFile() const { return {}; }

  protected:
    // The font of the current state and its metrics, made again only when
    // the state changes (a long printout measures every row).
    const QFont& currentFont() const;
    const QFontMetricsF& currentMetrics() const;

    // Back end hooks; the base class has already opened the document.
    virtual void beginDocument(Orientation o) = 0;
    virtual void drawText(double x, double y, const QString& text, bool endsLine) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void drawRectangle(double x, double y, double w, double h) = 0;
    virtual void drawPicture(const QImage& picture, double x, double y, double w, double h) = 0;
    virtual void startPage() = 0; // the next page of the open document
    virtual void finishDocument() = 0;
    // Whether the documents of a printout become pages of one.
    virtual bool joinsDocuments() const { return false; }
    // Drops the open document instead of finishing it.
    virtual void abortDocument() { finishDocument(); }
    // A printout starts and ends (after its last document).
    virtual void printoutStarted() {}
    virtual void printoutEnded(bool aborted) { (void)aborted; }

  private:
    void ensureOpen();

    Orientation orientation_ = Orientation::Portrait;
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10;
    bool fontBold_ = false;
    int drawWidth_ = 1;
    QColor drawColor_ = Qt::black;
    double x_ = 0, y_ = 0;
    bool open_ = false;
    bool inPrintout_ = false;
    bool pageEnded_ = false; // a joined document ended: its next op starts a page
    QString title_;
    struct FontCache {
        QString name;
        double size = -1;
        bool bold = false;
        QFont font;
        std::optional<QFontMetricsF> metrics;
        QHash<QString, double> widths; // texts measured in this font
    };
    mutable FontCache fontCache_;
};

} // namespace print
