package com.acehigh.notify;

// Stand-in for the plugin's action button: remembers its setters in the
// order they were called.
public final class NotificationAction {
    private final StringBuilder set = new StringBuilder();

    private void note(String field, String value) {
        set.append(set.length() == 0 ? "" : " ").append(field).append('=').append(value);
    }

    public void setIdentifier(String v) { note("identifier", v); }
    public void setTitle(String v) { note("title", v); }
    public void setIcon(String v) { note("icon", v); }
    public void setForeground(boolean v) { note("foreground", Boolean.toString(v)); }
    public void setGameObject(String v) { note("gameObject", v); }
    public void setHandlerMethod(String v) { note("handlerMethod", v); }

    @Override
    public String toString() { return "Action{" + set + "}"; }
}
