#pragma once
// Driver-level test support: plays script lines against the real window (in this process, on the
// offscreen platform) and reads back the JSON lines the driver prints.
#include <sstream>
#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "script/driver.h"

struct ScriptRun {
    std::vector<QJsonObject> lines;  // every JSON line printed, in order
    int status = 0;
    std::string error;  // what went to standard error

    // The boxes shown, in order.
    std::vector<QJsonObject> boxes() const {
        std::vector<QJsonObject> r;
        for (const auto& l : lines)
            if (l.contains("box")) r.push_back(l["box"].toObject());
        return r;
    }
    // Every dump, in order.
    std::vector<QJsonObject> dumps() const {
        std::vector<QJsonObject> r;
        for (const auto& l : lines)
            if (l.contains("dump")) r.push_back(l["dump"].toObject());
        return r;
    }
    // The last dump.
    QJsonObject dump() const {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->contains("dump")) return (*it)["dump"].toObject();
        return {};
    }
};

inline std::vector<QJsonObject> parse_json_lines(const std::string& text) {
    std::vector<QJsonObject> r;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) r.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
    return r;
}

inline ScriptRun play(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    ScriptRun run;
    run.status = run_script(in, out, err);
    run.lines = parse_json_lines(out.str());
    run.error = err.str();
    return run;
}

// Plays several script lines in one session.
inline void run_lines(ScriptSession& session, const std::string& script) {
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) session.run_line(line);
}

// Accessors into a dump.
inline std::string field_text(const QJsonObject& dump, const std::string& name) {
    return dump["fields"].toObject()[QString::fromStdString(name)].toObject()["text"].toString().toStdString();
}
inline bool field_enabled(const QJsonObject& dump, const std::string& name) {
    return dump["fields"].toObject()[QString::fromStdString(name)].toObject()["enabled"].toBool();
}
inline std::vector<std::string> memo_lines(const QJsonObject& dump, const std::string& name) {
    std::vector<std::string> r;
    for (const auto& v : dump["memos"].toObject()[QString::fromStdString(name)].toObject()["lines"].toArray())
        r.push_back(v.toString().toStdString());
    return r;
}
inline std::string memo_color(const QJsonObject& dump, const std::string& name) {
    return dump["memos"].toObject()[QString::fromStdString(name)].toObject()["color"].toString().toStdString();
}
inline bool button_enabled(const QJsonObject& dump, const std::string& name) {
    return dump["buttons"].toObject()[QString::fromStdString(name)].toBool();
}
inline QJsonObject radio(const QJsonObject& dump, const std::string& name) {
    return dump["radios"].toObject()[QString::fromStdString(name)].toObject();
}
inline std::string focus_of(const QJsonObject& dump) {
    return dump["focus"].isNull() ? "" : dump["focus"].toString().toStdString();
}
// An Extended value of the state or the store, read back exactly.
inline long double dump_value(const QJsonObject& dump, const char* group, const char* array, int i) {
    const QJsonValue v = dump[group].toObject()[array];
    const std::string s = (v.isArray() ? v.toArray()[i] : v).toString().toStdString();
    return std::strtold(s.c_str(), nullptr);
}

// The script lines that type a table into the fields, row by row from E_U0 (the focus at start):
// rows as {t, U} texts; row 0's time is skipped (its field takes no focus).
inline std::string type_rows(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string s = "click E_U0\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) s += "type " + rows[i].first + "\nkey enter\n";
        s += "type " + rows[i].second + "\nkey enter\n";
    }
    return s;
}

// Starts the driver program in a process of its own, under the real locale of a German user.
inline void start_in_german_locale(QProcess& process, const QString& program) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "de_DE.UTF-8");
    env.insert("LC_ALL", "de_DE.UTF-8");
    process.setProcessEnvironment(env);
    process.start(program, {});
}
