// The entry of the module that holds the curves window; see CurvesWindowFromModule.
#include "qt/CurvesWindowMaker.h"

#include <QWidget>

extern "C" Q_DECL_EXPORT QWidget*
veltrano_make_curves_window(veltrano::CurveRecorder& recorder, const veltrano::TForm1& form,
                            const veltrano::CurvesWindowStart& start) {
    return veltrano::MakeCurvesWindow(recorder, form, start).release();
}
