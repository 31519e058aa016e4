#pragma once

#include "platform/vb/Variant.h"
#include "reportlib/values/ui/PictureBox.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

namespace zarp::com {
class ComObject;
}

namespace zarp::values {

/// What the value chart and the histogram display share: a chart of the
/// chart library and an ordered sample of the sample library, both created
/// by ProgID, drawn into a picture box; a right click asks the owner which
/// look to change (GrafConfig).
class ChartDisplay : public QObject {
    Q_OBJECT
public:
    ~ChartDisplay() override;

    /// Sets the picture box (not owned) whose mouse events the display handles.
    void setPicBox(PictureBox* box);
    PictureBox* picBox() const { return m_picBox; }

    double soll() const { return m_soll; }
    double ot() const { return m_ot; }
    double ut() const { return m_ut; }
    bool otoffen() const { return m_otoffen; }
    void setOtoffen(bool b) { m_otoffen = b; }
    bool utoffen() const { return m_utoffen; }
    void setUtoffen(bool b) { m_utoffen = b; }
    /// An open side: the chart shows no limit there (the stored number stays).
    void openUpper();
    void openLower();

    /// Redraws: class limit and scale marks by the number of values, then
    /// position, size and device context of the picture box, then Paint.
    void Display();
    /// Number of values in the sample.
    int32_t count() const;

    com::ComObject& chart() const { return *m_chart; }
    com::ComObject& sample() const { return *m_sample; }

    /// GrafConfig: the owner writes the chosen look change into selection
    /// (-1 when raised).
    std::function<void(int16_t& selection)> GrafConfig;

protected:
    explicit ChartDisplay(const char* chartProgId);
    void insert(double x);
    void eraseAll();
    /// Whether a failing step ends Display (the histogram) or is skipped.
    virtual bool stopAtFirstFailure() const = 0;
    virtual void onGrafConfig(int16_t selection) = 0;

    std::shared_ptr<com::ComObject> m_chart;
    std::shared_ptr<com::ComObject> m_sample;
    QPointer<PictureBox> m_picBox;
    double m_soll = 0, m_ot = 0, m_ut = 0;
    bool m_otoffen = false, m_utoffen = false;
    int m_button = 0;
};

/// The measured values of the current characteristic as a value chart of
/// the last 25 values, with nominal line and tolerance limits.
class DisplayRegel : public ChartDisplay {
    Q_OBJECT
public:
    DisplayRegel();
    ~DisplayRegel() override;

    /// Inserts x at the end of the sample; failures are ignored.
    void Add(double x);
    /// Erases all values, clears the box and drops the chart's limits.
    void Clear();
    void setUt(double v);
    void setOt(double v);
    void setSoll(double v);
    /// The list of gaps in the value sequence, passed to the chart's
    /// DisplayList as it is.
    void setSkip(const vb::Variant& v);

protected:
    bool stopAtFirstFailure() const override { return false; }
    void onGrafConfig(int16_t) override {}
};

/// The measured values as a histogram whose look (background, orientation,
/// appearance) the user switches; the look persists in the user settings.
class DisplayHisto : public ChartDisplay {
    Q_OBJECT
public:
    DisplayHisto();
    /// Stores the look.
    ~DisplayHisto() override;

    /// Inserts x at the end of the sample; failures reach the caller.
    void Add(double x);
    /// Erases all values and clears the box; the chart keeps its limits.
    void Clear();
    void setUt(double v);
    void setOt(double v);
    void setSoll(double v) { m_soll = v; }

    int32_t lookValue(const char* member) const;

protected:
    bool stopAtFirstFailure() const override { return true; }
    void onGrafConfig(int16_t selection) override;

private:
    bool m_suppress = false;
};

}  // namespace zarp::values
