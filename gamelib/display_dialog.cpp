/*
 * Builds and runs the start-up display dialog with GTK when the build includes it, and otherwise
 * reports unavailable. Show first checks that a display is named and that GTK can start. It then
 * lays out the caller's texts, two combo boxes and two check buttons in a modal dialog, and runs
 * it while a 100 ms timer watches for a stop signal. Only an OK response copies the widgets' state
 * into the choice; every other outcome leaves the choice as it was. The dialog is destroyed and
 * pending events are handled before Show returns.
 */
#include "gamelib/display_dialog.h"

#include <cstdlib>

#include "platform/stop_signals.h"

#if defined(KELMOR_HAVE_GTK)
#include <gtk/gtk.h>
#endif

namespace {

#if defined(KELMOR_HAVE_GTK)

GtkWidget* combo_of(const std::vector<std::string>& lines, int selected)
{
    GtkWidget* combo = gtk_combo_box_text_new();
    for (const std::string& line : lines)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), line.c_str());
    // A selected index out of range, such as -1, or 3 with three lines, leaves no line active, so
    // gtk_combo_box_get_active later reports -1.
    if (selected >= 0 && selected < static_cast<int>(lines.size()))
        gtk_combo_box_set_active(GTK_COMBO_BOX(combo), selected);
    return combo;
}

GtkWidget* framed(const std::string& title, GtkWidget* child)
{
    GtkWidget* frame = gtk_frame_new(title.c_str());
    // The border is set on the child, which gives a 6-pixel gap inside the frame's edge.
    gtk_container_set_border_width(GTK_CONTAINER(child), 6);
    gtk_container_add(GTK_CONTAINER(frame), child);
    return frame;
}

// Every 100 ms while the dialog is up: a stop signal answers it with Quit,
// so no one is left to answer a dialog that the desktop asked to end.
gboolean quit_dialog_on_stop_signal(gpointer dialog)
{
    // The source stays until the dialog's run ends (which removes it).
    if (platform::stop_signal() != 0)
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    return G_SOURCE_CONTINUE;
}

#endif

} // namespace

KDisplayDialogResult KDisplayDialog::Show(const KDisplayDialogSetup& setup, KDisplayDialogChoice& choice)
{
#if defined(KELMOR_HAVE_GTK)
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // When both variables are unset or empty there is no desktop, and GTK is not even tried.
    if ((display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0))
        return KDisplayDialogResult::unavailable;
    if (!gtk_init_check(nullptr, nullptr))
        return KDisplayDialogResult::unavailable;

    // Quit is mapped to CANCEL and OK to OK; the list of label and response pairs ends with
    // nullptr.
    GtkWidget* dialog = gtk_dialog_new_with_buttons(setup.caption.c_str(), nullptr, GTK_DIALOG_MODAL,
                                                    setup.quit_label.c_str(), GTK_RESPONSE_CANCEL,
                                                    setup.ok_label.c_str(), GTK_RESPONSE_OK, nullptr);
    // Pressing Enter answers with OK.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    GtkWidget* box = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(box), 10);
    gtk_box_set_spacing(GTK_BOX(box), 8);

    GtkWidget* heading = gtk_label_new(nullptr);
    // The heading is escaped before it goes into bold markup, so characters such as < or & in it
    // are shown as text rather than read as markup.
    char* markup = g_markup_printf_escaped("<b>%s</b>", setup.heading.c_str());
    gtk_label_set_markup(GTK_LABEL(heading), markup);
    g_free(markup);
    GtkWidget* question = gtk_label_new(setup.question.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(question), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(question), 48);
    GtkWidget* sizes = combo_of(setup.sizes, setup.size_selected);
    GtkWidget* details = combo_of(setup.details, setup.detail_selected);
    GtkWidget* windowed = gtk_check_button_new_with_label(setup.windowed_label.c_str());
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(windowed), setup.windowed);
    GtkWidget* always = gtk_check_button_new_with_label(setup.always_label.c_str());
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(always), setup.always);
    GtkWidget* note = gtk_label_new(setup.note.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(note), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(note), 48);

    gtk_box_pack_start(GTK_BOX(box), heading, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), question, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), framed(setup.size_group, sizes), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), framed(setup.detail_group, details), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), windowed, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), always, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), note, FALSE, FALSE, 0);
    gtk_widget_show_all(dialog);

    const guint watch = g_timeout_add(100, quit_dialog_on_stop_signal, dialog);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    // The watch is removed before the dialog is destroyed, so it never fires on a widget that is
    // gone.
    g_source_remove(watch);
    // Quit, closing the window, a stop signal and any other response other than OK all give quit.
    KDisplayDialogResult result = KDisplayDialogResult::quit;
    if (response == GTK_RESPONSE_OK) {
        choice.size = gtk_combo_box_get_active(GTK_COMBO_BOX(sizes));
        choice.detail = gtk_combo_box_get_active(GTK_COMBO_BOX(details));
        choice.windowed = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(windowed)) != FALSE;
        choice.always = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(always)) != FALSE;
        result = KDisplayDialogResult::ok;
    }
    gtk_widget_destroy(dialog);
    // The queued events, including the destruction, are handled now, before Show returns, instead
    // of being left waiting in GTK's queue.
    while (gtk_events_pending())
        gtk_main_iteration();
    return result;
#else
    (void)setup;
    (void)choice;
    return KDisplayDialogResult::unavailable;
#endif
}
