#pragma once

#include <jni.h>

#include <string>

namespace rb::test {

// The one JVM of this test program, started on first use with the bridge and test classes on its class
// path, -Xcheck:jni, and its output captured; a TestActivity is the current activity. Never destroyed (a
// process cannot start a second one).
JavaVM* testJvm();
// The calling thread's JNIEnv (attached on first use).
JNIEnv* testEnv();

// What the JVM printed so far (-Xcheck:jni warnings go there), and forgetting it.
std::string jvmOutput();
void clearJvmOutput();

// How many JNI local references are live, over every thread (counted by JVMTI as heap roots).
int liveLocalReferences();

// Static String methods of org.railblade.test.TestActivity with no arguments: "takeCalls".
std::string testActivityText(const char* method);
// Static void methods with no arguments: "joinAnswers".
void testActivityCall(const char* method);
// TestActivity.answer(object, method, value): a message from a new plain Java thread.
void answerFromJava(const std::string& object, const std::string& method, const std::string& value);
// GameHost.setActivity(a new TestActivity), or null.
void setTestActivity(bool present);

}  // namespace rb::test
