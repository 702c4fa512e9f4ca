#version 120
// Hull plates: the model shader plus blinking lights from the extra texture.
varying vec3 normal;
varying vec3 eyePosition;
varying float fogDepth;

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    normal = normalize(gl_NormalMatrix * gl_Normal);
    fogDepth = -eye.z;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_Position = ftransform();
}
