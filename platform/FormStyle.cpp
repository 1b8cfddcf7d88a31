#include "platform/FormStyle.h"

#include <QWidget>

#include "platform/Form.h"

void SetClientSize(TForm* form, int width, int height)
{
    if (!form || !form->Widget())
        return;
    QWidget* window = form->Widget();
    QSize frame = window->frameGeometry().size() - window->size();
    form->SetBounds(form->Left(), form->Top(), width + frame.width(), height + frame.height());
    // The client widget fills the window once it is laid out; lay it out now
    // so that aligned children see their size before the form is shown.
    if (QWidget* client = form->ClientWidget())
        client->resize(width, height);
}
