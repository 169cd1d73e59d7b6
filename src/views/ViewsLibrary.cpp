// The views library is assembled from its folders (see CMakeLists.txt).
