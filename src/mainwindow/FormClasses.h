#pragma once

#include "mainwindow/FormPropertyBlob.h"

#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace platform {
class Control;
class HTTPSocket;
class Timer;
class Window;
} // namespace platform

// The classes a form can declare, each with its declared properties: the
// property's name, its type (which tells a blob reader the width of its
// value), its setter, and the value a form writes when it says nothing else.
// A class lists its own properties after those of its base.
namespace form {

// What a blob is applied to: a window, a control, or one of the non-visual
// objects a form can hold.
struct Target {
    platform::Window* window = nullptr;
    platform::Control* control = nullptr;
    platform::HTTPSocket* socket = nullptr;
    platform::Timer* timer = nullptr;
};

struct Property {
    QString key;
    ValueType type;
    std::function<void(Target&, const Value&)> set;
    Value formDefault;
};

class ClassDecl {
public:
    ClassDecl(QString name, const ClassDecl* base, std::vector<Property> properties);

    const QString& name() const { return m_name; }
    const ClassDecl* base() const { return m_base; }
    // Whether this class is cls or derives from it.
    bool isA(const QString& cls) const;
    // The property of that name in this class or a base (case ignored).
    const Property* find(const QString& key) const;
    // Every declared property, the bases' first.
    const std::vector<const Property*>& properties() const { return m_all; }
    TypeLookup typeLookup() const;

private:
    QString m_name;
    const ClassDecl* m_base;
    std::vector<Property> m_properties;
    std::vector<const Property*> m_all;
    // Key as declared, and lower-case key, to property, this class's own
    // over its bases'. Forms spell keys as declared: the first answers them
    // without making a lower-case copy.
    QHash<QString, const Property*> m_exact;
    QHash<QString, const Property*> m_index;
};

// The declaration of a class by its name; null for an unknown class.
const ClassDecl* classNamed(const QString& name);

// Applies a blob key by key, each through its setter, in blob order. A blob
// that cannot be read throws std::runtime_error and applies nothing.
void apply(const ClassDecl& cls, Target& target, const QByteArray& blob);
// Applies a window's blob through the Window class.
void applyToWindow(platform::Window& window, const QByteArray& blob);

// The blob a form declares for a window or control of the class: every
// declared property in declared order but those left out, each with its
// given value or else the class's form default. A given key the class does
// not declare, or a value of another type, is a fault of the form and throws
// std::logic_error.
QByteArray declaredBlob(const ClassDecl& cls, const std::map<QString, Value>& values,
                        const std::set<QString>& leftOut = {});

} // namespace form
