#pragma once

#include "report/PageModel.h"

#include <QWidget>

namespace kidora {

// Draws one prepared page at a zoom factor, with an optional highlighted
// rectangle (a found text).
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    void setPage(const report::ReportPage *page);
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    void setHighlight(const QRectF &rect)
    {
        highlight_ = rect;
        update();
    }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double unitScale() const;

    const report::ReportPage *page_ = nullptr;
    double zoom_ = 1.0;
    QRectF highlight_;
};

} // namespace kidora
