#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace huemark::testing {

// An environment variable set (or removed) for one scope and put back as
// it was afterwards.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_before(qgetenv(name))
    {
        set(value);
    }
    // Removes it.
    explicit ScopedVariable(const char *name) : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_before(qgetenv(name))
    {
        qunsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_before);
        else
            qunsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

    void set(const QByteArray &value) { qputenv(m_name, value); }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_before;
};

} // namespace huemark::testing
