Tavrelo Model Export V1.00 text
Name stinger
center 0 0 0
x axis 1 0 0
y axis 0 1 0
z axis 0 0 1
Transform
1 0 0 0
0 1 0 0
0 0 1 0
0 0 0 1
World Vertices 8
0.0000 0.0000 -3.5000
1.1000 0.0000 0.7500
0.5500 0.9526 0.7500
-0.5500 0.9526 0.7500
-1.1000 0.0000 0.7500
-0.5500 -0.9526 0.7500
0.5500 -0.9526 0.7500
0.0000 0.0000 2.5000
Texture Vertices 8
0.5000 0.0000
1.0000 0.7083
0.7500 0.7083
0.2500 0.7083
0.0000 0.7083
0.2500 0.7083
0.7500 0.7083
0.5000 1.0000
Faces 12
Face verts 3 flags 0 mat 1
<2,2> <1,1> <0,0>
Face verts 3 flags 0 mat 1
<3,3> <2,2> <0,0>
Face verts 3 flags 0 mat 1
<4,4> <3,3> <0,0>
Face verts 3 flags 0 mat 1
<5,5> <4,4> <0,0>
Face verts 3 flags 0 mat 1
<6,6> <5,5> <0,0>
Face verts 3 flags 0 mat 1
<1,1> <6,6> <0,0>
Face verts 3 flags 0 mat 0
<2,2> <7,7> <1,1>
Face verts 3 flags 0 mat 0
<3,3> <7,7> <2,2>
Face verts 3 flags 0 mat 0
<4,4> <7,7> <3,3>
Face verts 3 flags 0 mat 0
<5,5> <7,7> <4,4>
Face verts 3 flags 0 mat 0
<6,6> <7,7> <5,5>
Face verts 3 flags 0 mat 0
<1,1> <7,7> <6,6>
mat# 0
shader: phong facet: auto32
rgb 1,0.15,0.1
alpha 1 ka 0.1 ks 0.1 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "matte"
mat# 1
shader: phong facet: auto32
rgb 1,0.6,0.2
alpha 1 ka 0.1 ks 0.1 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "matte"
END
