#pragma once

#include "platform/cad/ui/CadViewIds.h"
#include "platform/cad/ui/CadViewWidget.h"
#include "platform/cad/viewer/DrawingDocument.h"
#include "platform/com/ComModule.h"
#include "platform/com/ComObject.h"
#include "platform/ui/Prompter.h"

#include <QPointer>

#include <map>
#include <memory>

namespace zarp::cad {

/// The component library of the drawing viewer: the five classes below.
com::ComModule& viewerModule();

/// The document control ("SPICERDOCUMENT.DocCtrl.1"): one drawing with its
/// markup layers. Identifiers: page 1 is 1; layers get identifiers from 101
/// on; the drawing is layer 1, `NewLayer` adds the next number.
/// Extents of kind 5 are drawing units (see DrawingDocument).
/// `ConsolidateLayersDialog` shows no dialog and changes nothing: the DXF
/// copy (save type 529) always writes all markup onto one layer of its own.
class SpicerDocument : public com::ComObject {
    Q_OBJECT
public:
    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }
    SpicerDocument();
    ~SpicerDocument() override;

    DrawingDocument& document() { return *m_document; }
    /// Shows a drawing read elsewhere (tests, callers with their own reader).
    void openDrawing(CadDrawing drawing, double scale = 1.0) { m_document->openDrawing(std::move(drawing), scale); }

    bool OpenFile(const QString& path);
    void CloseDocument(const vb::Variant& save);
    int32_t pageID(int32_t pageNumber);
    int32_t NewLayer(int32_t page, int32_t kind);
    int32_t layerID(int32_t page, int32_t number);
    bool DeleteObject(int32_t id);
    double ObjectExtentX1(int32_t page, int32_t kind);
    double ObjectExtentY1(int32_t page, int32_t kind);
    double ObjectExtentX2(int32_t page, int32_t kind);
    double ObjectExtentY2(int32_t page, int32_t kind);
    bool ConsolidateLayersDialog(int32_t page);
    bool Save(int32_t page, bool prompt, int32_t type, const QString& path, const QString& description);

private:
    void checkPage(int32_t page) const;
    std::unique_ptr<DrawingDocument> m_document;
};

/// The view control ("SPICERVIEW.SpicerViewCtrl.1"): shows the bound
/// document's page in a CadViewWidget (made on first need; a host places
/// it through surfaceWidget). Its events MouseDown, MouseUp, MouseMove
/// (button, shift, x, y), Click and UserZoom come through the generic
/// `eventRaised`, parameters by position: 0 button, 1 keys, 2 x, 3 y.
/// `PrintDialog` asks for a printer through the prompter; an answer that
/// is no installed printer (the PDF-file entry) asks for a PDF file name
/// and writes the page there.
class SpicerView : public com::ComObject {
    Q_OBJECT
public:
    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }
    SpicerView();
    ~SpicerView() override;

    QWidget* surfaceWidget(QWidget* parent) override;
    CadViewWidget& widget();
    SpicerDocument* boundDocument() const;

    void BindToDocumentControl(const vb::Variant& document);
    int32_t ActivePageID();
    int16_t ZoomLevel(int16_t index);
    void setZoomLevel(int16_t index, int16_t level);
    double VisiblePageAreaX1(int16_t /*index*/) { return widget().visibleArea(0); }
    double VisiblePageAreaY1(int16_t /*index*/) { return widget().visibleArea(1); }
    double VisiblePageAreaX2(int16_t /*index*/) { return widget().visibleArea(2); }
    double VisiblePageAreaY2(int16_t /*index*/) { return widget().visibleArea(3); }
    void setVisiblePageAreaX1(int16_t, double v) { widget().setVisibleArea(0, v); }
    void setVisiblePageAreaY1(int16_t, double v) { widget().setVisibleArea(1, v); }
    void setVisiblePageAreaX2(int16_t, double v) { widget().setVisibleArea(2, v); }
    void setVisiblePageAreaY2(int16_t, double v) { widget().setVisibleArea(3, v); }
    double ConvertMousePointX(double x, double y, int16_t unit);
    double ConvertMousePointY(double x, double y, int16_t unit);
    int16_t Invert(int16_t /*index*/) { return widget().inverted() ? 1 : 0; }
    void setInvert(int16_t /*index*/, int16_t on) { widget().setInverted(on != 0); }
    void Refresh() { widget().refresh(); }
    bool PrintDialog();

private:
    /// What the control asks the user through: the control, created by its
    /// ProgID, is where the prompter is chosen.
    platform::Prompter& m_prompter = platform::Prompter::installed();
    vb::Variant::ObjectRef m_document;
    QPointer<CadViewWidget> m_widget;
};

/// The markup control ("SPICERMARKUP.MarkCtrl.1"): places and styles
/// markup objects on the layers of the bound view's document, in page
/// inches with Y down, under identifiers the caller chooses.
///
/// Arguments (those not named are taken and not used):
/// - `PlacePolygon`(layer, kind, id, group, x, y, corners, lineWidth,
///   widthUnit, lineColour, fillColour, lineStyle, -, fillStyle, -, -):
///   the first corner; `AddPoint`(x, y) adds the next ones.
/// - `PlaceCircle`(layer, kind, id, group, cx, cy, edgeX, lineWidth,
///   widthUnit, lineColour, fillColour, lineStyle, fillStyle): the circle
///   through (edgeX, cy).
/// - `PlaceText`(layer, kind, id, group, x, y, text, colour, lineStyle,
///   font, width, height, heightUnit, angle, -, -, -, -): centred on x with
///   its top at y, squeezed to `width` inches when wider.
/// Line widths and text heights are millimetres; colours are RGB values
/// (255 red). Styles: see markupstyle. An object placed under an
/// identifier that the layer already has replaces it.
/// `FillColor`, `LineColor`, `LineStyle`, `FillStyle`(0, 128, layer, object).
/// `ActiveTool`: 22 move, 23 rotate, 0 none (the view drags the selection).
class SpicerMarkup : public com::ComObject {
    Q_OBJECT
public:
    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }
    SpicerMarkup();

    void BindToViewControl(const vb::Variant& view);
    int32_t ActiveLayer() const { return m_activeLayer; }
    void setActiveLayer(int32_t id);
    int32_t ActiveTool();
    void setActiveTool(int32_t t);

    bool placePolygon(int32_t layer, int32_t id, QPointF first, double lineWidthMm, int32_t lineColour, int32_t fillColour,
                      int16_t lineStyle, int16_t fillStyle);
    void AddPoint(double x, double y);
    bool placeCircle(int32_t layer, int32_t id, QPointF centre, double radius, double lineWidthMm, int32_t lineColour,
                     int32_t fillColour, int16_t lineStyle, int16_t fillStyle);
    bool placeText(int32_t layer, int32_t id, QPointF at, const QString& text, int32_t colour, int16_t lineStyle, const QString& font,
                   double width, double heightMm, double angle);
    void SelectAllObjectsOnLayer();
    void DeleteSelectedObjects();
    void SelectVectorObject(int32_t layer, int32_t object, bool select);
    vb::Variant ListVectorObjects(int32_t layer, int32_t kind, vb::Variant& count);

    int32_t FillColor(int16_t kind, int16_t mode, int32_t layer, int32_t id);
    int32_t LineColor(int16_t kind, int16_t mode, int32_t layer, int32_t id);
    int16_t LineStyle(int16_t kind, int16_t mode, int32_t layer, int32_t id);
    int16_t FillStyle(int16_t kind, int16_t mode, int32_t layer, int32_t id);
    void setFillColor(int16_t kind, int16_t mode, int32_t layer, int32_t id, int32_t value);
    void setLineColor(int16_t kind, int16_t mode, int32_t layer, int32_t id, int32_t value);
    void setLineStyle(int16_t kind, int16_t mode, int32_t layer, int32_t id, int16_t value);
    void setFillStyle(int16_t kind, int16_t mode, int32_t layer, int32_t id, int16_t value);
    /// The text of a text object (an error for other objects).
    QString ObjectText(int16_t kind, int16_t mode, int32_t layer, int32_t id);
    void setObjectText(int16_t kind, int16_t mode, int32_t layer, int32_t id, const QString& value);

    MarkupObject& object(int32_t layer, int32_t id);
    DrawingDocument& document();

private:
    MarkupLayer& layerOf(int32_t id);
    void place(int32_t layer, MarkupObject o);

    vb::Variant::ObjectRef m_view;
    int32_t m_activeLayer = 0;
    // The polygon AddPoint extends.
    int32_t m_polygonLayer = 0;
    int32_t m_polygonId = 0;
    bool m_polygonOpen = false;
};

/// The edit control ("SPICEREDIT.SpicerEditCtrl.1"): rasterizes the bound
/// document's page with its markup for the raster saves; `Rasterize`
/// (page, ...) at 200 dpi, `RasterizeBatch`(page, flag, xdpi, ...) at xdpi.
class SpicerEdit : public com::ComObject {
    Q_OBJECT
public:
    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }
    SpicerEdit();

    void BindToDocumentControl(const vb::Variant& document);
    bool rasterize(int32_t page, int dpi);

private:
    vb::Variant::ObjectRef m_document;
};

/// The configuration control ("SPICERCONFIGURATION.SpicerConfiguration.1").
/// Member 6 (`GetVersionInfo`) fills a two-element list, element 1 the
/// version text "8.1.0" (so callers enable move, rotate and edit and save
/// the stamped drawing with type 622). Member 35 (`SetRasterConfiguration`)
/// takes the path of a rasterizing configuration file and does not read
/// it: rasterizing needs no configuration. Property 19 (`Setting`, by
/// index) keeps what is written and changes nothing; event 1 is never
/// raised.
class SpicerConfiguration : public com::ComObject {
    Q_OBJECT
public:
    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }
    SpicerConfiguration();

    static QString versionText() { return QStringLiteral("8.1.0"); }
    void GetVersionInfo(vb::Variant& list);
    void SetRasterConfiguration(const QString& path) { m_rasterConfiguration = path; }
    int32_t Setting(int32_t index) const;
    void setSetting(int32_t index, int32_t value);

private:
    QString m_rasterConfiguration;
    std::map<int32_t, int32_t> m_settings;
};

}  // namespace zarp::cad
